#pragma once

class QWidget;

// The quick-start window as the main window opens it.
class QuickStartWindowPort {
public:
    virtual ~QuickStartWindowPort() = default;
    virtual void ShowModal() = 0;
    virtual void ShowModeless() = 0;
};

// The reference windows the main window opens or closes: the CO2 list and the statutory mileage rates
// window.
class InformationWindowsPort {
public:
    virtual ~InformationWindowsPort() = default;
    // The CO2 list window, loaded when needed; the main window shows it as one of its children.
    virtual QWidget& CO2ListWindow() = 0;
    // Unloads the statutory mileage rates window (a separate window) when it is loaded.
    virtual void UnloadMileageRateFinder() = 0;
};
