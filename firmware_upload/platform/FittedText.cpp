#include "platform/FittedText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>

#include "desktop/CopiedText.h"

namespace romsmith {

Wrappable WrappableFor(const QString& text) {
    // Runs this long may not fit the narrowest box line.
    static const QRegularExpression longRun(QStringLiteral("\\S{21,}"));
    constexpr QChar mayBreak(0x200B);
    Wrappable wrappable;
    const auto keep = [&](qsizetype from, qsizetype to) {
        wrappable.text += QStringView(text).mid(from, to - from);
        for (qsizetype i = from; i < to; ++i) wrappable.source << i;
    };
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(text)) {
        keep(copied, run.capturedStart());
        for (qsizetype i = run.capturedStart(); i < run.capturedEnd(); ++i) {
            // Never between the halves of a character or before a mark.
            if (i > run.capturedStart() && !text[i].isLowSurrogate() && !text[i].isMark()) {
                wrappable.text += mayBreak;
                wrappable.source << -1;
            }
            keep(i, i + 1);
        }
        copied = run.capturedEnd();
    }
    keep(copied, text.size());
    return wrappable;
}

QString WrappableText(const QString& text) { return WrappableFor(text).text; }

void ShowFitted(QLabel* label, const QString& text) {
    // A reply's line breaks show as blanks on the label's one line.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QString line = QString(text).replace(lineBreaks, QStringLiteral(" "));
    const QString shown = label->fontMetrics().elidedText(line, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == line ? QString() : WrappableText(text));
}

namespace {

// Follows the clipboard while the label lives, and serves its context menu.
class LabelCopies : public QObject {
public:
    LabelCopies(QLabel* label, const Wrappable& shown, const QString& written)
        : QObject(label), label_(label), shown_(shown), written_(written),
          characters_(desktop::DocumentCharacters(shown.text)) {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &LabelCopies::ClipboardChanged);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, &LabelCopies::ShowMenu);
    }

    void CopyAll() const { Copy(AsWritten(0, shown_.text.size())); }

private:
    // The selected characters of the shown text, as the label's document
    // counts them; none when nothing is selected.
    std::pair<qsizetype, qsizetype> Selection() const {
        if (!label_->hasSelectedText()) return {0, 0};
        const qsizetype first = label_->selectionStart();
        const qsizetype last = first + label_->selectedText().size() - 1;
        if (first < 0 || last >= characters_.size()) return {0, 0};
        return {characters_[first].first, characters_[last].end};
    }

    // What Qt copies of characters [from, to) of the shown text: the breaks
    // kept, each line break ("\r\n" too) one "\n".
    QString QtCopy(qsizetype from, qsizetype to) const {
        QString copy;
        for (const desktop::DocumentCharacter& c : characters_)
            if (c.first >= from && c.end <= to) copy += c.copied;
        return copy;
    }

    // The written characters that characters [from, to) of the shown text show.
    QString AsWritten(qsizetype from, qsizetype to) const {
        qsizetype first = -1, last = -1;
        for (qsizetype i = from; i < to; ++i) {
            if (shown_.source[i] < 0) continue;
            if (first < 0) first = shown_.source[i];
            last = shown_.source[i];
        }
        return first < 0 ? QString() : written_.mid(first, last - first + 1);
    }

    void ClipboardChanged(QClipboard::Mode mode) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        // Only the label's own copy (a text view's carries HTML too) is
        // replaced; a plain text put there, ours or another program's, stays.
        const auto [from, to] = Selection();
        if (!data || !data->hasHtml() || to == 0) return;
        const QString qtCopy = QtCopy(from, to), asWritten = AsWritten(from, to);
        if (data->text() == qtCopy && asWritten != qtCopy) QGuiApplication::clipboard()->setText(asWritten, mode);
    }

    // Qt gives a label's text a context menu only over a link.
    void ShowMenu(const QPoint& at) {
        const auto caption = [](const char* text, QKeySequence::StandardKey keys) {
            return QCoreApplication::translate("QWidgetTextControl", text) + QLatin1Char('\t') +
                   QKeySequence(keys).toString(QKeySequence::NativeText);
        };
        auto* menu = new QMenu(label_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction(caption("&Copy", QKeySequence::Copy));
        copy->setObjectName(QStringLiteral("edit-copy"));
        copy->setEnabled(label_->hasSelectedText());
        connect(copy, &QAction::triggered, this, [this] {
            const auto [from, to] = Selection();
            Copy(AsWritten(from, to));
        });
        menu->addSeparator();
        QAction* all = menu->addAction(caption("Select All", QKeySequence::SelectAll));
        all->setObjectName(QStringLiteral("select-all"));
        connect(all, &QAction::triggered, this, [this] { label_->setSelection(0, int(characters_.size())); });
        menu->popup(label_->mapToGlobal(at));
    }

    static void Copy(const QString& asWritten) {
        if (!asWritten.isNull()) QGuiApplication::clipboard()->setText(asWritten);
    }

    QLabel* label_;
    Wrappable shown_;
    QString written_;
    QList<desktop::DocumentCharacter> characters_;
};

// The copy key on a message box with nothing of its text selected where it
// lands (on its buttons, or its text) copies the whole message as written,
// as a desktop message box does. A selection copies as it would without.
class WholeMessageCopies : public QObject {
public:
    WholeMessageCopies(QMessageBox* box, QLabel* text, const LabelCopies* copies)
        : QObject(box), text_(text), copies_(copies) {
        box->installEventFilter(this);
        text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) ||
            (watched == text_ && text_->hasSelectedText()))
            return false;
        copies_->CopyAll();
        return true;
    }

private:
    QLabel* text_;
    const LabelCopies* copies_;
};

}  // namespace

void CopyAsWritten(QLabel* label, const Wrappable& shown, const QString& written) {
    new LabelCopies(label, shown, written);
}

void CopyAsWritten(QMessageBox* box, const Wrappable& shown, const QString& written) {
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (text) new WholeMessageCopies(box, text, new LabelCopies(text, shown, written));
}

}  // namespace romsmith
