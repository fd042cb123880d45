// Model detection: the version query and the window's adaptation to the model.
#include <cstdio>
#include <string>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"

namespace {
// Enabled first, then shown, as the adaptation always does it for a check box.
void Offer(wxCheckBox* box, bool on)
{
    box->Enable(on);
    box->Show(on);
}
} // namespace

// Asks the pager for its version and adapts the window to the model. An
// unanswered query leaves code 0 and shows no message.
void FunkwachtFrm::DetectPagerModel()
{
    PagerModel = 0;
    std::snprintf(CommandText, sizeof CommandText, "%s", ">@");
    if (SendCommand(CommandText))
        PagerModel = ModelCodeFromReply(std::string(ReplyText));

    const uint8_t code = PagerModel;
    const bool named = code > 19;             // RB-K7, RB-L6, RB-L7
    const bool k7 = code == 20 || code == 21; // the three-way buzzer choice
    const bool lModel = code >= 30;           // RB-L6, RB-L7: no LEDs, no buzzer

    EntryCount = 32;
    WxGaugeDaten->SetRange(48);
    TextLength = TextLengthOfModel(code);
    if (named) {
        WxGaugeDaten->SetRange(80);
        TextLength = 26;
        EntryCount = 64;
    }

    Offer(WxCheckBoxLEDS, code != 0 && !lModel);
    Offer(WxCheckBoxLadeEmpfang, code != 0);
    Offer(WxCheckBoxVibrationsmotor, code != 0);
    if (code == 2 || named)
        Offer(WxCheckBoxAnbleiben, true);
    Offer(WxCheckBoxGruppenmodus, false);
    // Its enabled state follows the link, not the model.
    WxCheckBoxSummer->Show(!named);
    WxChoiceSummer->Show(k7);
    WxRadioButton33B48->Show(named);
    WxRadioButton49B64->Show(named);
    // A page this pager lacks gives way to page 1..16, its edits taken into
    // the tables first, so that nothing stays on a page no radio leads back to.
    if (!named && PageBase() >= 32)
        SwitchEntryPage(0, 0, 0);
}

// Sets the typed-input limits of the grid texts by model: the call-entry
// texts first, then the group-call texts. Program-set texts stay whole.
void FunkwachtFrm::ApplyTextLimits()
{
    const int entryLimit = EntryTextLimitOfModel(PagerModel);
    const int groupLimit = GroupTextLimitOfModel(PagerModel);
    for (LimitedTextCtrl* t : WxEditT)
        t->SetMaxLength(entryLimit);
    for (LimitedTextCtrl* t : WxEditKM)
        t->SetMaxLength(groupLimit);
}
