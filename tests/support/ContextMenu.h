#pragma once
// A view's context menu, driven as a user drives it. Plain Qt: both
// programs' tests use it.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

// Opens the context menu of `view` as a right click does and runs its entry
// of that object name (Qt's own are "edit-copy", "select-all" ...); false
// when no menu opens or it has no such entry.
inline bool RunContextMenuEntry(QWidget* view, const QString& entry) {
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(view);
    QWidget* clicked = scrolled ? scrolled->viewport() : view;
    QTest::mouseClick(clicked, Qt::RightButton, {}, QPoint(2, 2));
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), clicked->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(clicked, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* action = menu ? menu->findChild<QAction*>(entry) : nullptr;
    if (action && action->isEnabled()) action->trigger();
    if (menu) menu->close();
    return action && action->isEnabled();
}
