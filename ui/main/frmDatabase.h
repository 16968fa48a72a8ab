#pragma once

#include "core/DatabaseLocationPort.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Database Location": points the program at its plan database. OK takes the path only when its folder
// passes the folder check, the file exists and opens with the database password; then the path becomes
// gDatabasePath, is stored as DBPath for the next start, and the update installer check runs.
class frmDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmDatabase(QWidget* parent = nullptr);

    // The file dialog: given the owner, the initial path and the filter, gives the chosen file or empty
    // text. Replaceable for tests; empty restores the standard open dialog.
    using FileChooser = std::function<QString(QWidget* owner, const QString& initial, const QString& filter)>;
    static void SetFileChooser(FileChooser chooser);

    QLineEdit* txtdbPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdPath_Click();
    void cmdClose_Click();
    void cmdCancel_Click();

private:
    void ShowDatabasePath();
};

namespace ui {

// The dialog as the database code reaches it (start-up's check and the plan object's creation).
class DatabaseLocationDialog : public core::DatabaseLocationPort {
public:
    core::DatabaseLocationResult ShowModal() override;
};

} // namespace ui
