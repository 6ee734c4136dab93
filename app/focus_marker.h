#pragma once
// A visible keyboard focus for controls whose whole face is covered by
// children that draw no focus (the up-down steppers' buttons, the picture in
// its scroll area): a frame in the highlight colour
// drawn over the control while it has the focus. The marker lies on top of
// the children but lets every mouse event through to them.

class QWidget;

namespace tarvel {

// Marks `control` while it has the keyboard focus; the marker is a child of
// the control and lives as long as it does.
void addFocusMarker(QWidget* control);

// Whether the control's marker is showing (for tests and accessibility
// checks).
bool focusMarkerShown(const QWidget* control);

}  // namespace tarvel
