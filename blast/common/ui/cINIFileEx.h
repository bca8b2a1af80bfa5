#pragma once
// Settings operations of the small programs (Traceview, Seqmirror, Toolhub): the settings file
// opened by application name, colour/font/date forms with an explicit section, three-state
// check boxes, form positions and the check boxes and radio buttons of a container.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "cINIFile.h"

class QWidget;

enum TCheckBoxState : uint8_t { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

// Raised for an application name that is a path and for a check-box state out of range.
class EIniError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The per-user settings file of AppName (<data folder>/<AppName>/<AppName>.ini). ForcePath
// creates the folder. An empty name is a programming error; a path raises EIniError.
TVantorIniFile CreateEx(const std::string& AppName, bool ForcePath);

uint32_t ReadColor(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, uint32_t DefaultValue);
bool WriteColor(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, uint32_t Value);
bool WriteFont(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, const RFontSpec& Value);
// Sets Font only when Ident + "Name" exists; returns whether it did.
bool ReadFont(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, RFontSpec& Font);

bool WriteCheckbox(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, TCheckBoxState State);
// Raises EIniError "Cannot read checkbox state from INI for " + Ident for a number other than 0..2.
TCheckBoxState ReadCheckbox(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident,
                            TCheckBoxState DefaultState);

// Dates (days since 1899-12-30) as "YYYY-MM-DD" whatever the locale; an absent, empty or
// unreadable value gives Value.
bool WriteDateU(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value);
double ReadDateU(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value);
// A date in the user's locale short format; Value when it does not convert.
double ReadDate(TVantorIniFile& Ini, const std::string& Section, const std::string& Ident, double Value);

// Section = the form's object name: "Maximized", "Top", "Left", "Width", "Height" (client size).
// A maximized form is set back to normal first, so its normal bounds are kept.
void WriteFormPos(TVantorIniFile& Ini, QWidget* Form);
// Nothing when the section has no "Top"; else bounds (each default 100), then maximized.
void ReadFormPos(TVantorIniFile& Ini, QWidget* Form);

// Section = the container's object name; one key per direct child check box (its state) or
// radio button (checked). Other children are skipped.
void WriteCtrlGroup(TVantorIniFile& Ini, QWidget* WinCtrl);
void ReadCtrlGroup(TVantorIniFile& Ini, QWidget* WinCtrl, bool DefaultValue);
