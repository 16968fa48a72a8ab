#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

// "Quick Start Info": a short guide to the program, shown at start unless the firm's contact name is
// "NoTip". The tick writes "NoTip" or "ShowTip" there and saves the firm row.
class frmQuickStart : public QDialog {
    Q_OBJECT
public:
    // The one instance, loaded when needed (its load reads the tick from the plan object's firm); closing
    // it unloads it. Callers show it modally (exec) or modeless (show).
    static frmQuickStart& Load();
    static frmQuickStart* Loaded();

    QFrame* pane = nullptr;   // the visible part of the guide
    QWidget* sheet = nullptr; // carries the guide; its top follows the scroll bar
    QLabel* OLE1 = nullptr;   // the guide
    QScrollBar* VScroll1 = nullptr;
    QCheckBox* chkShow = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void chkShow_Click();
    void VScroll1_Change();
    void cmdClose_Click();

private:
    frmQuickStart();
    void Form_Load();
};
