#pragma once
#include <QDialog>

class QLineEdit;

namespace fenlor {

// "Enter Session Comment": the comment of the session shown, typed over a
// graph. It has no buttons: closing it, in any way, keeps what the box holds
// (made printable and 80 long) with the session, when that differs from the
// stored comment.
class frmGraphDescription : public QDialog {
    Q_OBJECT
public:
    explicit frmGraphDescription(QWidget* parent = nullptr);

    void LoadFormTranslation();
    // Stores the comment; run once when the dialog closes.
    void Form_Unload();

    QLineEdit* txt_Graph_Description = nullptr;

    void done(int result) override;

private:
    void Form_Load();
};

}  // namespace fenlor
