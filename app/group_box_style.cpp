#include "app/group_box_style.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <qdrawutil.h>
#include <QStyleOptionGroupBox>

namespace tarvel {

namespace {

// Room kept clear left and right of the title where it breaks the line.
constexpr int kTitleGap = 2;
// How far the title stands in from the group's left edge.
constexpr int kTitleIndent = 6;

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control == CC_GroupBox && (sub == SC_GroupBoxLabel || sub == SC_GroupBoxCheckBox) && !rect.isEmpty())
        rect.translate(kTitleIndent, 0);
    return rect;
}

QRect GroupBoxStyle::frameRect(const QStyle* style, const QStyleOptionComplex* option, const QWidget* widget) {
    const QRect label = style->proxy()->subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    QRect frame = option->rect;
    if (!label.isEmpty()) frame.setTop(label.center().y());
    return frame;
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The frame, kept off the title, drawn here as an etched line: the base
    // style's frame primitive adds its own room for a title above it.
    if (box->subControls & SC_GroupBoxFrame) {
        QRect title = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
        if (box->subControls & SC_GroupBoxCheckBox)
            title = title.united(subControlRect(CC_GroupBox, box, SC_GroupBoxCheckBox, widget));
        painter->save();
        if (!box->text.isEmpty() || (box->subControls & SC_GroupBoxCheckBox))
            painter->setClipRegion(QRegion(option->rect).subtracted(QRegion(title.adjusted(-kTitleGap, 0, kTitleGap, 0))));
        qDrawShadeRect(painter, frameRect(this, box, widget), box->palette, true, 1, 0);
        painter->restore();
    }
    // The title (and check box) as the base style draws them.
    QStyleOptionGroupBox rest(*box);
    rest.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(CC_GroupBox, &rest, painter, widget);
}

GroupBoxStyle* groupBoxStyle() {
    static GroupBoxStyle* style = [] {
        auto* s = new GroupBoxStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace tarvel
