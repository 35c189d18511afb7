#pragma once
#include <QMainWindow>
#include <QMap>
#include <functional>

class QLabel;

namespace fenlor {

class IrDASocket;

// Opens one kind of data file (by its ending, such as ".VLT") and shows it.
using DataFileReader = std::function<void(const QString& path)>;

// The program's desktop window: background, logo and the controls other
// windows use (the infrared socket probed at start-up).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // Opens a saved data file by its ending; an empty path does nothing.
    void FileOpen(const QString& path);

    // Families make their data files openable here, by upper-case ending.
    static void RegisterDataFileReader(const QString& ending, DataFileReader reader);
    static void ClearDataFileReaders();

    fenlor::IrDASocket& IrDASocket() { return *irDASocket_; }

    QLabel* img_Clouds = nullptr;
    QLabel* img_Harnwick = nullptr;
    int HelpContextID = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void PlaceLogo();

    fenlor::IrDASocket* irDASocket_ = nullptr;
    bool unloaded_ = false;
};

// The data-file endings that start-up opens from the command line.
const QStringList& CommandLineDataFileEndings();

}  // namespace fenlor
