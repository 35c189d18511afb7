/*
 * Builds a widget of two stacked arrow buttons that repeat while held and take no focus, and
 * passes their clicks on as SpinUp and SpinDown, leaving the value to whoever listens.
 */
#include "platform/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace fenlor {

namespace {
QToolButton* AddArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    up_ = AddArrow(this, Qt::UpArrow, "SpinUp");
    down_ = AddArrow(this, Qt::DownArrow, "SpinDown");
    // The up arrow takes the upper half, the down arrow the lower.
    auto* arrows = new QVBoxLayout(this);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (QToolButton* arrow : {up_, down_}) {
        // The Ignored policy lets the layout split the widget's height between the arrows at any
        // size, instead of each arrow keeping its own preferred size.
        arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        arrows->addWidget(arrow);
    }
    connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

}  // namespace fenlor
