#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace modMain {
// Whether a dial-up connection is up. There is no dial-up here: always false, without a box.
bool IsOnline();
} // namespace modMain

// The about box: the program's picture, its version and the maker's web address, which opens in the
// browser when clicked.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The maker's web address as shown (a setting; in capitals).
    static QString WebAddress();
    // Opens a web address; replaceable for tests (empty restores the desktop's browser).
    static void SetUrlOpener(std::function<void(const QString&)> opener);

public slots:
    void cmdOK_Click();
    void Label1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image1_;
    QLabel* lblVersion_;
    QLabel* Label1_;
    QPushButton* cmdOK_;
};
