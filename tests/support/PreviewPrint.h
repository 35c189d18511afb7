#pragma once
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeF>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <vector>

namespace fenlor::test {

// A button of a print preview's toolbar, found as a user finds it, by its
// caption; null when the toolbar does not show it.
inline QAction* PreviewButton(QPrintPreviewDialog& preview, const char* caption) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", caption);
    for (QAction* action : preview.findChild<QToolBar*>()->actions())
        if (action->text() == text && action->isVisible()) return action;
    return nullptr;
}

// Presses the Print button of a print preview's toolbar. The program's own
// printer dialog is answered by the test's printer dialog responder; should
// the preview open a printer dialog of its own instead, it is closed at
// once, so the test fails rather than wait on it. False when there is no
// such button or the preview showed a printer dialog of its own.
inline bool PressPreviewPrint(QPrintPreviewDialog& preview) {
    QAction* print = PreviewButton(preview, "Print");
    if (!print) return false;
    bool foreignDialog = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&foreignDialog] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            foreignDialog = true;
            dialog->reject();
        }
    });
    watchdog.start(10);
    print->trigger();
    return !foreignDialog;
}

// Answers the next modal dialog of the class named that opens, within the
// modal loop of whatever opens it.
inline void AnswerNextModal(const char* className, std::function<void(QDialog&)> answer) {
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [watch, className, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->inherits(className)) return;
        watch->stop();
        watch->deleteLater();
        answer(*dialog);
    });
    watch->start(5);
}

// What a user picks in the printer dialog as Qt shows it: printing to a PDF
// file, and each choice the dialog offers.
struct PrinterDialogPicks {
    QString pdfPath{};
    int copies = 1;
    bool lastPageFirst = false;                                  // "Reverse"
    QPageLayout::Orientation orientation = QPageLayout::Portrait;  // in Properties
    bool pickOrientation = false;
    int fromPage = 0;  // "Pages from ... to ...", 0 for all pages
    int toPage = 0;
};

// What the dialog showed the user.
struct PrinterDialogOffer {
    bool pageRange = false;  // "Pages from" or "Pages"
    bool pageSet = false;    // odd or even pages
    bool pageSetup = false;  // "Properties": paper, orientation, margins
    bool copies = false;
    bool reverse = false;
};

// The pages (1 the first) a document of `pages` pages prints, in order, as
// the picks the dialog offered ask: the range, each copy, last page first.
inline QList<int> PagesAsPicked(const PrinterDialogOffer& offer, const PrinterDialogPicks& picks, int pages) {
    const bool range = offer.pageRange && picks.fromPage > 0;
    const int first = range ? picks.fromPage : 1;
    const int last = range ? std::min(picks.toPage, pages) : pages;
    QList<int> printed;
    for (int copy = 0; copy < (offer.copies ? picks.copies : 1); ++copy)
        for (int page = first; page <= last; ++page)
            printed << (offer.reverse && picks.lastPageFirst ? first + last - page : page);
    return printed;
}

// The way the pages are turned, as the picks the dialog offered ask.
inline QPageLayout::Orientation OrientationAsPicked(const PrinterDialogOffer& offer, const PrinterDialogPicks& picks,
                                                    QPageLayout::Orientation unpicked) {
    return offer.pageSetup && picks.pickOrientation ? picks.orientation : unpicked;
}

using Orientations = QList<QPageLayout::Orientation>;

// How each page of a PDF file is turned, by its size.
inline Orientations PageOrientations(const std::vector<QSizeF>& pages) {
    Orientations turned;
    for (const QSizeF& page : pages)
        turned << (page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return turned;
}

// While it lives, the program's printer dialogs show as Qt's own dialog (no
// printer dialog responder stands in) and a user answers each: opens its
// options, notes what it offers, picks what `picks` says where it is
// offered, and presses Print.
class QtPrinterDialogUser {
public:
    explicit QtPrinterDialogUser(PrinterDialogPicks picks) : picks_(std::move(picks)) {
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool()) return;
            dialog->setProperty("answered", true);
            Answer(*dialog);
        });
        watch_.start(5);
    }
    QList<PrinterDialogOffer> offers;

private:
    template <typename T>
    static T* Control(QWidget& dialog, const char* name) {
        return dialog.findChild<T*>(QLatin1String(name));
    }
    static bool Offered(QWidget& dialog, QWidget* control) {
        return control && control->isVisibleTo(&dialog) && control->isEnabled();
    }

    void Answer(QPrintDialog& dialog) {
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QCoreApplication::translate("QPrintDialog", "&Options >>")) button->click();
        auto* printers = Control<QComboBox>(dialog, "printers");
        printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
        Control<QLineEdit>(dialog, "filename")->setText(picks_.pdfPath);

        PrinterDialogOffer offer;
        offer.pageRange = Offered(dialog, Control<QRadioButton>(dialog, "printRange")) ||
                          Offered(dialog, Control<QRadioButton>(dialog, "pagesRadioButton"));
        offer.pageSet = Offered(dialog, Control<QComboBox>(dialog, "pageSetCombo"));
        offer.pageSetup = Offered(dialog, Control<QPushButton>(dialog, "properties"));
        offer.copies = Offered(dialog, Control<QSpinBox>(dialog, "copies"));
        offer.reverse = Offered(dialog, Control<QCheckBox>(dialog, "reverse"));
        offers << offer;

        if (offer.copies) Control<QSpinBox>(dialog, "copies")->setValue(picks_.copies);
        if (offer.reverse && picks_.lastPageFirst) Control<QCheckBox>(dialog, "reverse")->click();
        if (picks_.fromPage > 0 && Offered(dialog, Control<QRadioButton>(dialog, "printRange"))) {
            Control<QRadioButton>(dialog, "printRange")->click();
            Control<QSpinBox>(dialog, "to")->setValue(picks_.toPage);
            Control<QSpinBox>(dialog, "from")->setValue(picks_.fromPage);
        }
        if (offer.pageSetup && picks_.pickOrientation) {
            const char* orientation = picks_.orientation == QPageLayout::Landscape ? "landscape" : "portrait";
            AnswerNextModal("QPrintPropertiesDialog", [orientation](QDialog& properties) {
                properties.findChild<QRadioButton*>(QLatin1String(orientation))->click();
                properties.accept();
            });
            Control<QPushButton>(dialog, "properties")->click();
        }
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QCoreApplication::translate("QPrintDialog", "&Print")) button->click();
    }

    PrinterDialogPicks picks_;
    QTimer watch_;
};

}  // namespace fenlor::test
