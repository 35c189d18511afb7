#include "core/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/frmFileSaveStatus.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/IrDASocket.h"

namespace fenlor {

namespace {

QMap<QString, DataFileReader>& readers() {
    static QMap<QString, DataFileReader> table;
    return table;
}

// The maker's logo, drawn here as the program ships no picture of its own.
QPixmap MakerLogo(const QSize& size) {
    QPixmap pixmap(size.expandedTo(QSize(40, 20)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 70, 140, 220));
    painter.drawRoundedRect(pixmap.rect().adjusted(2, 2, -2, -2), 16, 16);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(12, pixmap.height() / 3));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Harnwick"));
    return pixmap;
}

}  // namespace

const QStringList& CommandLineDataFileEndings() {
    static const QStringList endings{".VX5", ".VLT", ".VXU", ".FNL", ".DRR", ".HX3", ".SB1", ".KXP", ".KXL", ".KIR"};
    return endings;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    irDASocket_ = new fenlor::IrDASocket(this);

    img_Clouds = new QLabel(this);
    img_Clouds->setObjectName("img_Clouds");
    img_Clouds->setStyleSheet("QLabel#img_Clouds { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7fb2e5, stop:1 #e8f1fa); }");
    setCentralWidget(img_Clouds);

    img_Harnwick = new QLabel(img_Clouds);
    img_Harnwick->setObjectName("img_Harnwick");
    img_Harnwick->setScaledContents(true);

    Form_Load();
}

void frmMain::Form_Load() {
    setWindowTitle(ProgramTitle);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.width() / 2, screen.height() / 2);
    move(screen.center() - rect().center());
    PlaceLogo();

    const QString upper = CommandLineText.toUpper();
    for (const QString& ending : CommandLineDataFileEndings()) {
        if (!upper.contains(ending)) continue;
        // The path keeps the case it was typed in.
        const QString path = CommandLineText;
        CommandLineText.clear();
        FileOpen(path);
        break;
    }
}

void frmMain::PlaceLogo() {
    const int width = this->width(), height = this->height();
    const int logoWidth = width - int(width * 0.3);
    const int logoHeight = height - int(height * 0.75);
    img_Harnwick->setGeometry((width - logoWidth) / 2, (height - logoHeight) / 3, logoWidth, logoHeight);
    img_Harnwick->setPixmap(MakerLogo(img_Harnwick->size()));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (StartingUp) return;
    PlaceLogo();
    QCoreApplication::processEvents();
}

void frmMain::RegisterDataFileReader(const QString& ending, DataFileReader reader) {
    readers().insert(ending.toUpper(), std::move(reader));
}

void frmMain::ClearDataFileReaders() { readers().clear(); }

void frmMain::FileOpen(const QString& path) {
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.show();
    DelayMs(100);

    const QString ending = path.right(4).toUpper();
    const auto reader = readers().constFind(ending);
    UnloadForm<frmFileSaveStatus>();
    if (reader != readers().constEnd()) {
        (*reader)(path);
    } else if (CommandLineDataFileEndings().contains(ending) || ending == ".KVL") {
        MsgBox(QStringLiteral("This version of %1 cannot open %2 data files yet:\n%3")
                   .arg(ProgramTitle, ending.mid(1), QFileInfo(path).fileName()),
               Mb::Information, ProgramTitle);
    }
    QApplication::restoreOverrideCursor();
    if (isVisible()) activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
    ReleaseFormSlot(this);
}

// Shut-down: two status lines around the settings write, then the end.
void frmMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    const QString title = ProgramTitle + " v" + ProgramVersion + " ";
    auto& status = LoadedForm<frmFileSaveStatus>();
    status.DisplayStatusLine(true, 0, title + ", Save Defaults ...");
    status.show();
    DelayMs(500);
    if (!WriteIniFile())
        MsgBox(QStringLiteral("The settings could not be saved to %1.").arg(IniPath), Mb::Critical, ProgramTitle);
    status.DisplayStatusLine(true, 0, title + " is shutting down, please wait ...");
    DelayMs(500);
    UnloadForm<frmFileSaveStatus>();
    EndProgram();
}

}  // namespace fenlor
