#pragma once

// The plan entry window: one child window of the main window with five tabs, in which every control
// writes straight into the open plan's objects (gPlanner) and marks the plan unsaved.
//
// Where things live (one file per tab, so the tabs can be worked on apart):
//   frmVehicle.cpp              the window as a whole: creation and its load rule, Start, newInput,
//                               activation, the tab change, the closing rule with its save question,
//                               the caption, the ports, and the shared edit rule (PlanEdited and the
//                               Bind... helpers every tab uses)
//   frmVehicle_Load.cpp         GetMainData and LoadEmployerNames: a stored plan into every tab
//   frmVehicle_*Layout.cpp      the controls of each tab, placed in twips (Build...Tab)
//   handlers, each file with its Connect... function, called once when the window is made:
//   frmVehicle_User.cpp         User tab and Employer and Employee tab (ConnectUserTabs, GetFirmDetails)
//   frmVehicle_Main.cpp         Main tab: car details, mileage, running costs, road tax (ConnectMainTab,
//                               dtpRegDate_Change, CalculateRoadTax, ResetLabelUnderline, TotalMilesEnter)
//   frmVehicle_Period.cpp       Main tab: period of review and expected residual value
//                               (ConnectPeriodFrames, LoadCheckBoxControls)
//   frmVehicle_Contrib.cpp      Contributions and Fuel tab (ConnectContribTab, AdvisoryCheck, LoadFPCSCheck)
//   frmVehicle_Finance.cpp      Finance tab (ConnectFinanceTab, suppressContractHire, suppressPersonalHire,
//                               suppressCHoptions, saveFinancedata, LoadFinanceData)
//   frmVehicle_Existing.cpp     the prices dialog's pre-existing car section, and the Main tab's price
//                               button, labels and boxes that open the dialog (ConnectPricesDialog)
// A tab adds its private rules to its own block at the end of this class.

#include "core/DatePointPort.h"
#include "model/PlanWindowPort.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The argument of frmVehicle::Start.
enum PlanWindowMode : int32_t { pwmNewPlan = 0, pwmOpenPlan = 1 };
// The tabs of SSTab1.
enum PlanWindowTab : int { pwtUser = 0, pwtEmployer = 1, pwtMain = 2, pwtContributions = 3, pwtFinance = 4 };

// A Yes/No pair: [1] "Yes", [0] "No".
using OptionPair = std::array<QRadioButton*, 2>;

class frmVehicle : public QWidget, public PlanWindowPort, public core::DatePointPort {
    Q_OBJECT

public:
    // The one window: made on first use (its load rule runs then), unshown until Show.
    static frmVehicle& Instance();
    static frmVehicle* Existing(); // null while not made
    // Installs, for the program's life, the residual-value label that makes the window when written.
    static void InstallProgramPorts();

    ~frmVehicle() override;

    // Shows the window as a child of the main window's area (or alone without one) and activates it.
    void Show();
    // Closes the window through its closing rule; false when the user kept it open.
    bool CloseWindow();
    bool IsShown() const;

    // --- the window's public procedures --------------------------------------------------------------
    int32_t lngID = 0;
    void newInput();
    void Start(int32_t Entry);
    // Start on the window given, or on one made (and loaded) inside Start's own guard when there is none.
    // False when it failed (and told so); an opened plan's window is then closed unasked, never left
    // holding the plan half-filled.
    static bool StartWindow(frmVehicle* window, int32_t Entry);
    // False when the plan could not be filled in whole: the failure has been told.
    bool GetMainData();
    void AdvisoryCheck();                     // frmVehicle_Contrib.cpp
    void LoadFPCSCheck();                     // frmVehicle_Contrib.cpp
    void dtpRegDate_Change();                 // frmVehicle_Main.cpp
    void dtpToDate_Change();                  // frmVehicle_Period.cpp; the hidden Tester calls it too
    void LoadCheckBoxControls();              // frmVehicle_Period.cpp
    void suppressContractHire(int16_t Index); // frmVehicle_Finance.cpp
    void suppressPersonalHire(int16_t Index); // frmVehicle_Finance.cpp
    enum InputType : int16_t { itOptionButton = 0, itTextBox = 1 };
    void suppressCHoptions(int16_t Index, int16_t InputType, QLineEdit* tbIn, QRadioButton* optIn);
    void GetFirmDetails(); // frmVehicle_User.cpp
    void ShowFuelPrices(); // frmVehicle_User.cpp
    // The User tab's firm details and fuel prices as the plan holds them: a save may have kept another
    // copy's instead of this window's.
    void ShowSharedRows(); // frmVehicle_User.cpp
    // The User tab's VAT, capital allowance and expensive-car boxes: the law's rates the figures use for
    // the car's period, never edited.
    void ShowLawRates();    // frmVehicle_User.cpp
    void saveFinancedata(); // frmVehicle_Finance.cpp
    void LoadFinanceData(); // frmVehicle_Finance.cpp

    // The plan caption, from the plan header as it is now.
    void ShowPlanCaption();

    // --- PlanWindowPort ------------------------------------------------------------------------------
    void SetCaption(const QString& caption) override;
    void SetEmployersName(const QString& text) override;
    void SetEmployersRef(const QString& text) override;
    void SetEmployeesName(const QString& text) override;
    QString CubicCapacityText() const override;
    void ShowTab(int tab) override;
    void FocusCapitalCost() override;
    QString CaptionOf(MandatoryBox box) const override;

    // --- DatePointPort -------------------------------------------------------------------------------
    int TaxYearBoxCount() const override;
    void TickTaxYearBox(int index) override;
    void SelectActualDates() override;
    void SetFromDate(const QDate& date) override;
    void SetToDate(const QDate& date) override;
    QDate CarAvailableFrom() const override;
    QDate CarAvailableTo() const override;

    // --- controls (object names as the code knows them; arrays as "optFuel(1)") -----------------------
    QTabWidget* SSTab1 = nullptr;

    // User tab
    QGroupBox* Frame22 = nullptr; // User Details
    QLineEdit *txtUserName = nullptr, *txtBusinessName = nullptr, *txtAddress1 = nullptr,
              *txtAddress2 = nullptr, *txtAddress3 = nullptr, *txtTown = nullptr, *txtCounty = nullptr,
              *txtPostCode = nullptr, *txtTelephone = nullptr, *txtFaxNumber = nullptr, *txtEmail = nullptr,
              *txtWebAddress = nullptr;
    QGroupBox* Frame7 = nullptr; // User Assumptions
    QLineEdit *txtPriceOfPetrol = nullptr, *txtPriceOfDiesel = nullptr, *txtVAT = nullptr,
              *txtCapitalAllowances = nullptr, *txtExpensiveCarLimit = nullptr;
    QLabel* lblLawRates = nullptr; // the tax years whose law gives the three boxes above

    // Employer and Employee tab
    QGroupBox* Frame16 = nullptr; // Employer's Details
    QComboBox* cmbEmployersName = nullptr;
    QLineEdit* txtEmployersRef = nullptr;
    OptionPair optVATRegistered{};
    QComboBox* cmbCorpTax = nullptr;
    QLineEdit* txtDepRate = nullptr;
    OptionPair optDepreciationType{}; // [0] "Straight Line", [1] "or Reducing balance"
    QGroupBox* Frame18 = nullptr;     // Employee's Details
    QLineEdit* txtEmployeesName = nullptr;
    QComboBox* cmbTax = nullptr;
    OptionPair optDisability{};
    QPushButton *cmdDisability = nullptr, *cmdDetailDefaults = nullptr, *cmdDefaultInfoEmployeeTab = nullptr;

    // Main tab: Car Details, Estimated Annual Mileage, Annual Running Costs
    QGroupBox *Frame2 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr;
    QPushButton* cmdModel = nullptr;
    QLineEdit *txtModel = nullptr, *txtVehicle = nullptr, *txtCubicCapacity = nullptr;
    QLabel *lblCubicCapacity = nullptr, *lblMPG = nullptr;
    QCheckBox* chkCC = nullptr;
    QComboBox* cmbTransmission = nullptr;
    QLineEdit* txtMPG = nullptr;
    std::array<QRadioButton*, 3> optFuel{}; // [1] "Petrol", [2] "Diesel"; [0] unused
    QLabel* Label14 = nullptr;              // "Type of Fuel"
    QCheckBox* ChkEuroIV = nullptr;
    QPushButton* cmdEuroIVInfo = nullptr;
    QLineEdit* txtCo2 = nullptr;
    QCheckBox* ChkCo2 = nullptr;
    QPushButton* CO2Notes = nullptr;
    QLineEdit* txtVehicleReg = nullptr;
    std::array<QLabel*, 2> lblModel{}; // [0] purchase price, [1] list price
    QLineEdit *txtVehicleListPrice = nullptr, *txtCostOfVehicle = nullptr;
    QPushButton* cmdPrice = nullptr;
    QDateEdit* dtpRegDate = nullptr;
    QLabel* Label2_0 = nullptr; // "Label2(0)"
    QLineEdit* txtAge = nullptr;
    QLineEdit *txtBusinessMiles = nullptr, *txtPrivateMiles = nullptr, *txtTotalMiles = nullptr;
    QLineEdit *txtInsurance = nullptr, *txtRoadTax = nullptr, *txtMaintenance = nullptr, *txtAARAC = nullptr;
    QPushButton *cmdGuide = nullptr, *cmdExciseTable = nullptr;

    // Main tab: Period of Review
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 2> OptAvailable{}; // [0] "Tax Year(s)", [1] "Actual Dates"
    QLabel *Label27 = nullptr, *Label17 = nullptr, *Label18 = nullptr;
    std::vector<QCheckBox*> chkTaxYear; // made by LoadCheckBoxControls
    QDateEdit *dtpFromDate = nullptr, *dtpToDate = nullptr;
    QPushButton* cmdtester = nullptr;

    // Main tab: Expected Residual Value, and the mandatory legend
    QGroupBox* Frame1 = nullptr;
    QFrame* Frame19 = nullptr; // no caption, no border
    QLabel *Label6_1 = nullptr, *lblRDate = nullptr, *Label78 = nullptr, *lblValue = nullptr,
           *Label20 = nullptr, *lblResidual = nullptr;
    std::array<QRadioButton*, 2> optResidual{}; // [0] depreciation policy, [1] entered value
    QLineEdit* txtDepreciatedValue = nullptr;

    // Contributions and Fuel tab
    QGroupBox *Frame3 = nullptr, *Frame11 = nullptr; // Company Car, Own Car
    QLineEdit *txtCapitalCost = nullptr, *txtContAnnualCosts = nullptr, *txtContToEee = nullptr;
    QPushButton* cmdContributions = nullptr;
    OptionPair optERCCBusinessActualCost{};
    QLineEdit* txtERCCBusinessMileageRate = nullptr;
    OptionPair optDispensation{};
    QCheckBox* chkAdvisoryFuel = nullptr;
    QPushButton* cmdAdvisoryRates = nullptr;
    QLabel* lblAdvisoryNote = nullptr;
    OptionPair optERCCPrivateActualCost{};
    QPushButton* cmdFuelCharge = nullptr;
    QLineEdit* txtGrossAnnualCash = nullptr;
    QRadioButton *OptionOriginal = nullptr, *OptionB = nullptr, *OptionC = nullptr, *OptionD = nullptr;
    std::array<QLabel*, 4> lblOptions{};
    OptionPair optEROCBusinessActualCost{};
    QLineEdit *txtEROCBusinessMileageRate = nullptr, *txtFPCS = nullptr;
    QCheckBox* chkStatutoryRateApplied = nullptr;
    QPushButton* cmdRates = nullptr;
    QLabel* lblFPCS = nullptr;
    OptionPair optEROCPrivateActualCost{};

    // Finance tab
    QGroupBox *Frame23 = nullptr, *Frame24 = nullptr, *Frame21 = nullptr, *Frame20 = nullptr;
    QLineEdit *txtEmpCCFinance = nullptr, *txtEmpOCFinance = nullptr;
    OptionPair optCHSelected{}, optCHIncludeIns{}, optCHIncludeRoadTax{}, optCHIncludeBreakD{};
    QLineEdit *txtCHMonthlyCharge = nullptr, *txtCHServiceCharge = nullptr, *txtCHAnnualMileage = nullptr,
              *txtCHExcessFirstMiles = nullptr, *txtCHExcessFirstPence = nullptr,
              *txtCHExcessSecondPence = nullptr;
    QLabel* lblCHPrivateUsage = nullptr;
    OptionPair optPCPSelected{}, optPCPIncludeIns{}, optPCPIncludeRoadTax{}, optPCPIncludeService{},
        optPCPIncludeBreakD{};
    QLineEdit *txtPCPMonthlyCharge = nullptr, *txtPCPAnnualMileage = nullptr,
              *txtPCPExcessFirstMiles = nullptr, *txtPCPExcessFirstPence = nullptr,
              *txtPCPExcessSecondPence = nullptr;

    // --- the shared edit rule -----------------------------------------------------------------------
    // Every rule that changes a value the plan stores calls this: the plan becomes unsaved.
    static void PlanEdited();
    // Runs a control's rule from its signal. Any exception it lets out while code fills the control (Fill)
    // goes back to that code; otherwise it is reported through the central error reporter, naming this
    // window, and the plan counts as edited, as the rule may have stored part of its change.
    static void Rule(const std::function<void()>& body);
    // Sets a control from code: its rule runs, and an exception the rule let out is raised again here.
    static void Fill(const std::function<void()>& set);
    static bool Filling(); // true while code fills controls
    // What a number box does with an empty text: leave the property alone, or store 0 (plan stays saved).
    enum class WhenEmpty { KeepProperty, StoreZero };
    // A number box: on every change the numeric filter; then, unless the text is empty, PlanEdited and
    // store(the text's number). Pence boxes divide in their store function.
    static void BindNumberBox(QLineEdit* box, WhenEmpty empty, std::function<void(double)> store);
    // A number too large for the property behind its box: says so and puts the box back to the number it
    // last stored (NoteStored), so the plan keeps it.
    static void RefuseTooLarge(QLineEdit* box);
    static void NoteStored(QLineEdit* box);
    // Leaving a number box: FormatAmountBox ("##,0.00") or FormatWholeBox ("##,0").
    static void FormatAmountOnLeave(QLineEdit* box);
    static void FormatWholeOnLeave(QLineEdit* box);
    // A name or address box: every change stores the whole text and makes the plan unsaved.
    static void BindTextBox(QLineEdit* box, std::function<void(const QString&)> store);
    // A Yes/No pair: a click on either stores whether "Yes" is chosen and makes the plan unsaved.
    static void BindYesNoPair(const OptionPair& pair, std::function<void(bool)> store);
    // Fills a pair from a value through the shared helper; returns the value.
    static bool SetPair(const OptionPair& pair, bool value);
    // Clears both buttons of an exclusive set (a state the user cannot make).
    static void ClearOptions(std::initializer_list<QRadioButton*> buttons);
    // Recomputes the residual value of the open plan, when there is one.
    static void RecomputeResidual();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    frmVehicle();
    void Form_Load();
    void Form_Activate();
    bool Form_Unload(); // true: the window may close
    void SSTab1_Click();
    void LoadEmployerNames();
    void SetPlanCommands(bool saveReplicate, bool close);

    // layout (frmVehicle_*Layout.cpp)
    void BuildUserTab(QWidget* page);
    void BuildEmployerTab(QWidget* page);
    void BuildMainTab(QWidget* page);
    void BuildPeriodFrames(QWidget* page);
    void BuildContribTab(QWidget* page);
    void BuildFinanceTab(QWidget* page);

    QMdiSubWindow* subWindow_ = nullptr;

    // --- User tab and Employer and Employee tab (frmVehicle_User.cpp) ---------------------------------
    void ConnectUserTabs();

    // --- Main tab (frmVehicle_Main.cpp) ---------------------------------------------------------------
    void ConnectMainTab();
    void CalculateRoadTax();
    void ResetLabelUnderline(int keep);
    void TotalMilesEnter(); // the Enter-key rule of txtTotalMiles
    void RegDateWarnings();
    void Co2Change();
    void CubicCapacityChange();
    // The not-available rule of the CO2 and engine-size ticks.
    void NotAvailable(bool set, QLineEdit* box, const QString& fixedText, int longLimit, int shortLimit,
                      const std::function<void(bool)>& flag);
    void PrivateMilesStore(int32_t miles);

    // --- Period of Review and Expected Residual Value (frmVehicle_Period.cpp) -------------------------
    void ConnectPeriodFrames();
    void ShowPlanPeriod(); // the loaded plan's period: its dates, its mode and its run of tax years
    void TaxYearTicked(int index);
    // storeDates false: only the controls' states, for the window's first showing.
    void PeriodOptionChosen(int index, bool storeDates = true);
    void FromDateChanged();
    void FromDateLeft();
    // The eight-year limit, once the user has done with the dates: while the focus goes on from one
    // date box to the other it waits (periodLimitPending_) until the user leaves them both. A date the
    // user entered in either box since the period was last shown or its option chosen is never moved:
    // the box then says which dates to change; a date the user did not enter moves to the limit. An end
    // before the start is kept alike until both are left.
    void KeepPeriodLimit(bool startEntered);
    // The focus left a date box (fromLeft: the From box): once it has left both, the boxes that waited
    // while the user went on from one date to the other.
    void PeriodDatesLeft(bool fromLeft);
    bool fromEntered_ = false, toEntered_ = false, lastEnteredStart_ = false;
    bool periodLimitPending_ = false;
    // A start before the earliest the program takes, moved to it: told once the dates are left.
    void TellStartMoved();
    QDate startMovedFrom_;
    // The registration date's boxes for a start entered, and for the From box left, wait alike.
    bool registrationCheckPending_ = false, fromLeftPending_ = false;
    // The two above, first of the period's boxes once the user is done with the dates.
    void TellWaitingDateBoxes();
    // A start the user has finished, checked against the purchase date once the dates are left.
    void TellBoughtBeforeThePeriod();
    bool boughtCheckPending_ = false;
    QDate startBeforeBoughtCheck_; // the period's start before the change the check waits on
    // A purchase date that followed the registration date to before the period: told once the
    // registration date is left, as a start moved past it is.
    bool purchaseFollowedBeforeStart_ = false;
    void PeriodDateWarnings(bool boxForm);
    void RedRegistrationWarning(const QString& text);
    // The registration warning's text: `withinPeriod`, or what is wrong with a registration after the period.
    QString RegistrationWarningText(const QString& withinPeriod) const;
    // Moves a picker without running its rule (the caller sets the plan's date itself).
    void SetPeriodDate(QDateEdit* picker, const QDate& date);
    bool periodRuleRunning_ = false;
    void SetRDate(const QString& caption); // the period's end; a new one recomputes the policy's value
    void optResidual_Click(int index);
    void ResidualAmountChanged();
    void cmdtester_Click();

    // --- Contributions and Fuel tab (frmVehicle_Contrib.cpp) ------------------------------------------
    void ConnectContribTab();
    void chkStatutoryRateApplied_Click();
    // The own car's business fuel (method, rate) the statutory rates replaced while this plan is shown.
    std::optional<std::pair<QString, float>> amapReplaced_;

    // --- Finance tab (frmVehicle_Finance.cpp) ---------------------------------------------------------
    void ConnectFinanceTab();
    void PrivateUsageClick();

    // --- the car selector's button on the Main tab (frmVehicleLookup.cpp) -----------------------------
    void ConnectCarSelector();

    // --- the report's cash-offer buttons (frmVehicle_Offers.cpp) --------------------------------------
    void OpenOfferButtons();  // the report reaches OptionOriginal..OptionD and lblOptions from now on
    void CloseOfferButtons(); // no longer

    // --- the prices dialog's openers on the Main tab (frmVehicle_Existing.cpp) ------------------------
    void ConnectPricesDialog();
};
