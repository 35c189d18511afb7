#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;

namespace fenlor {

// The texts the configuration dialog hands to the one-line editors and takes
// back from them: set before an editor is shown, read after it closes.
inline QString EditedUserName;
inline QString EditedLocation;

// Names longer than this are refused while typing for the models that keep
// 15-character names (Vexa Lite, Halvex 3, Vexa Ultra, Vexa 5); the other
// models' editors set no limit.
constexpr int EditedNameLength = 15;

// A one-line editor of one entry of an instrument's user or location list.
// Built, it shows its text (all of it selected); the caller may replace its
// caption ("New User Name"), places it with PlaceBelow and runs it with
// ShowModal. OK stores the typed text back, Cancel leaves the text as it was;
// both close the editor.
class frmEditName : public QDialog {
    Q_OBJECT
public:
    void LoadFormTranslation();
    // Places the editor just below the list whose entry it edits, as far
    // below the list's top as twice the list's height.
    void PlaceBelow(const QWidget* list);

    QLineEdit* TextBox() const { return text_; }
    std::array<QPushButton*, 2> CB{};  // OK, Cancel

protected:
    frmEditName(const QString& formName, const QString& boxName, int captionText, QString& edited,
                QWidget* parent);

private:
    void CB_Click(int index);

    QLineEdit* text_ = nullptr;
    int captionText_;
    QString& edited_;
};

// Edits EditedUserName.
class frmEditUserName : public frmEditName {
    Q_OBJECT
public:
    explicit frmEditUserName(QWidget* parent = nullptr);
    QLineEdit* txt_EditedUserName = nullptr;
};

// Edits EditedLocation.
class frmEditLocation : public frmEditName {
    Q_OBJECT
public:
    explicit frmEditLocation(QWidget* parent = nullptr);
    QLineEdit* txt_EditedLocation = nullptr;
};

}  // namespace fenlor
