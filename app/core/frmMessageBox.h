#pragma once
#include <QDialog>
#include <array>

class QPlainTextEdit;
class QPushButton;

namespace fenlor {

// The program's own message box, used by the search-results window: a red
// text with OK (and a Cancel that a caller may show). It stays loaded between
// messages; OK and Cancel only hide it.
class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    void LoadFormTranslation();
    // Shows the text under the caption, modally, centred on `over` (or on the
    // screen without it). TextValue then holds the text, or nothing after Cancel.
    void ShowMessage(QWidget* over, const QString& caption, const QString& text);

    QString TextValue;
    // While set the text stays read-only.
    bool LockedFlag = false;

    QPlainTextEdit* txt_Message = nullptr;
    std::array<QPushButton*, 2> CB{};  // OK, Cancel

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int WrappedLineCount(int width) const;
    void FitToText();
    void PlaceOver(QWidget* over);
    void CB_Click(int index);
};

}  // namespace fenlor
