#pragma once

// Opening the reference windows. Each opens its window's single instance, loading it on first use; a
// modal one returns once the user has closed (or hidden) it. The owner, when given, becomes the parent of
// a window that is loaded now.

class QMdiArea;
class QWidget;

namespace info {

void ShowContributions(QWidget* owner = nullptr);     // frmContributions, modal
void ShowEuroIVInfo(QWidget* owner = nullptr);        // frmEuroIVInfo, modal
void ShowExciseDuty(QWidget* owner = nullptr);        // frmExciseDuty, modal
void ShowFuelScaleCharge(QWidget* owner = nullptr);   // frmFuelScaleCharge, modal
void ShowInsuranceGuide(QWidget* owner = nullptr);    // frmInsuranceGuide, modal
void ShowIRFuelRates(QWidget* owner = nullptr);       // frmIRFuelRates, modal
void ShowMileageRateFinder(QWidget* owner = nullptr); // frmMileageRateFinder, modal
void ShowCO2Guide(QWidget* owner = nullptr);          // frmCO2Guide, modal
void ShowInfo(QWidget* owner = nullptr);              // frmInfo, modal

// Child windows of the main window, shown modeless in its window area; a loaded one is brought to the front.
void ShowCO2_75(QMdiArea& area);     // frmCO2_75
void ShowCO2_95(QMdiArea& area);     // frmCO2_95
void ShowCO2_120(QMdiArea& area);    // frmCO2_120
void ShowTaxBenefit(QMdiArea& area); // frmTaxBenefit

// For the main window's unload.
void UnloadMileageRateFinder();
void UnloadAll();

} // namespace info
