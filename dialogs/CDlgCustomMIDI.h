#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>

// Edits one custom MIDI byte list of a footswitch as hexadecimal text; the caller fills
// m_strData before the run and parses it after OK.
class CDlgCustomMIDI : public ui::Dialog {
public:
    CDlgCustomMIDI();
    ~CDlgCustomMIDI() override;

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnVerify();

    ui::Control m_edit;
    std::string m_strData;
    ui::Control m_help;
};

// The help text of the dialog, tabs and line feeds included.
const char* CustomMidiHelpText();

// The capacity of a switch's custom byte list in the current settings layout (both lists alike).
int CustomMidiCapacity();

// Parses into a byte list of the current settings object, storing at most its capacity.
void ParseMidiBytes(const std::string& text, std::uint8_t* buffer, int& count);
