#pragma once

#include <cstdint>

// The plan dialogs as the main window opens them.

// The open or new plan dialog.
class OpenFilesDialogPort {
public:
    virtual ~OpenFilesDialogPort() = default;
    virtual void ShowModal() = 0;
    virtual void ShowModeless() = 0;
    // Selects the "Existing" tab (key pgExisting) of its tab strip.
    virtual void SelectExistingTab() = 0;
    // Closes the dialog when it is up: its list may come from a database no longer in use.
    virtual void Close() = 0;
    // Lists the plans again when the dialog is up: one of them was deleted.
    virtual void Refresh() = 0;
};

// The entry mode of the new plan confirmation.
enum PlanDetailsMode : int32_t { pdmAdd = 0, pdmEdit = 1 };

// The new plan confirmation.
class CustomerDetailsDialogPort {
public:
    virtual ~CustomerDetailsDialogPort() = default;
    virtual void Start(int32_t mode) = 0;
    virtual void ShowModal() = 0;
};

// The delete plan dialog.
class DeletePlanDialogPort {
public:
    virtual ~DeletePlanDialogPort() = default;
    virtual void ShowModal() = 0;
};
