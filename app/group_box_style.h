#pragma once
// Group boxes drawn the classic way: the frame's top line runs through the
// middle of the title, which breaks it. The window's controls stand at
// fixed positions made for that look (a first radio button 16 pixels below
// the group's top); a style that draws the title above the frame puts the
// frame line through that button. Only the group boxes use this style, so
// every other control keeps the application's look.

#include <QProxyStyle>

namespace tarvel {

class GroupBoxStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Without a base style, the application's style is wrapped.
    explicit GroupBoxStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

    // The rectangle the frame is drawn in: the group's rectangle from the
    // title's middle line down.
    static QRect frameRect(const QStyle* style, const QStyleOptionComplex* option, const QWidget* widget);

    // The title stands a little in from the left edge, so that the frame's
    // corner shows before it.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// The one instance the window's group boxes share; it lives as long as the
// application, so that no group box outlives its style.
GroupBoxStyle* groupBoxStyle();

}  // namespace tarvel
