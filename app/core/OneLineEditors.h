#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;

namespace fenlor {

// Carry a user or location name into and out of the one-line editors.
inline QString EditedUserName;
inline QString EditedLocation;

// A modal one-line editor of one entry of an instrument's user or location
// list. It shows its global's text, all of it selected; OK stores the text
// back into the global, Cancel leaves the global as it was. An instrument
// keeps only the character codes 32 to 126, so the box takes no others; for
// the models that keep names in 15-character fields (codes 1, 3, 4 and 5) it
// takes at most 15. It opens just below the list whose entry it edits.
class OneLineEditor : public QDialog {
    Q_OBJECT
public:
    // OK (0) and Cancel (1).
    std::array<QPushButton*, 2> CB{};

    void LoadFormTranslation();

protected:
    OneLineEditor(const char* formName, const char* boxName, QString& edited, int captionText, int modelCode,
                  const QWidget* list);
    QLineEdit* box_ = nullptr;

private:
    QString& edited_;
    int captionText_;
};

class frmEditUserName : public OneLineEditor {
    Q_OBJECT
public:
    frmEditUserName(int modelCode, const QWidget* list);
    QLineEdit* txt_EditedUserName = nullptr;
};

class frmEditLocation : public OneLineEditor {
    Q_OBJECT
public:
    frmEditLocation(int modelCode, const QWidget* list);
    QLineEdit* txt_EditedLocation = nullptr;
};

}  // namespace fenlor
