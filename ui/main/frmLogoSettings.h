#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace rt::db {
class Database;
class Recordset;
} // namespace rt::db

// "Logo settings": the firm's report logo. Open picks a picture, the size buttons set its front-sheet
// size, Apply stores picture and size with the firm's row and hands them to the plan object's firm (its
// LogoPath then names a copy in the per-user folder), Remove takes the stored logo away.
class frmLogoSettings : public QDialog {
    Q_OBJECT
public:
    // The one instance, loaded when needed with its firm row open; OK and the close box unload it.
    static frmLogoSettings& Load();
    static frmLogoSettings* Loaded();

    // Writes the stored logo to the temporary picture and sets the plan object's firm to it (path and
    // size), showing nothing unless it fails. Nothing stored leaves the firm as it is.
    static void CreateTempImage();
    // The temporary picture's extension for a stored path: "jpg", "gif" or "bmp" from its last three
    // characters, "jpg" for anything else.
    static QString ImageExtension(const QString& path);
    // The per-user folder that holds the temporary picture "TempPic.<extension>".
    static QString TempFolder();

    // How Open asks for a picture file: the chosen file, or empty when the user cancelled. Tests
    // replace it; empty restores the standard file-open dialog.
    static void SetFileChooser(std::function<QString(QWidget&)> chooser);

    bool ChangesPending() const { return pending_; }

    QFrame* Picture1 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtWidth = nullptr;
    QPushButton* cmdHMinus = nullptr;
    QPushButton* cmdHPlus = nullptr;
    QPushButton* cmdWMinus = nullptr;
    QPushButton* cmdWPlus = nullptr;
    QLineEdit* txtlogopath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSave = nullptr;
    QTimer* Timer2 = nullptr; // the size buttons' auto-repeat, 130 ms

public slots:
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void Timer2_Timer();
    void txtHeight_Change();
    void txtWidth_Change();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmLogoSettings();
    ~frmLogoSettings() override;

    void OpenFirmRow();
    void CloseFirmRow();
    void ShowStoredLogo();
    // One step of a size button ("HMinus", "HPlus", "WMinus", "WPlus"); true when it met the bound.
    bool SizeStep(const QString& button);
    void SizeClick(const QString& button);
    void SetPreview(const QPixmap& picture);

    bool pending_ = false;
    QString held_;
    std::unique_ptr<rt::db::Database> db_;
};
