#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

// The notes behind the plan windows' "i" buttons.
enum DefaultSettingsTopic : int16_t { dstDefaultSettings = 1, dstDisability = 2, dstNBV = 3, dstTaxWDV = 4 };

// A small modal window showing one of four fixed notes: the caller picks it with choose, then shows the
// window modally; OK unloads it.
class frmDefaultSettings : public QDialog {
    Q_OBJECT
public:
    // The one instance, loaded with the first note's texts when needed.
    static frmDefaultSettings& Load();
    static frmDefaultSettings* Loaded();

    // Sets the caption and both labels for the topic; any other value changes nothing.
    void choose(int16_t idata);

    QLabel* Label1 = nullptr; // the heading line
    QLabel* Label2 = nullptr; // the body
    QPushButton* cmdok = nullptr;

public slots:
    void cmdok_Click();

private:
    frmDefaultSettings();
};
