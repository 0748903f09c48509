#include "support/platform/cut_texts.h"

#include <optional>

namespace {

std::string Size(const TProbeRect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// A text line may reach a pixel or two into its control's margin, as the
// check of the dialog templates allows.
constexpr int kSlack = 2;

}  // namespace

std::vector<std::string> CutTextsOnScreen(TUiProbeClient& probe, const TProbeWindow& window, bool editsToo)
{
    std::optional<std::vector<TProbeControl>> controls = probe.Controls(window.xid);
    if (!controls)
        return {"\"" + window.title + "\": " + probe.Error()};
    std::vector<std::string> cut;
    for (const TProbeControl& control : *controls) {
        if (!control.measured || (!editsToo && control.className == "QLineEdit"))
            continue;
        if (control.need.width <= control.room.width && control.need.height <= control.room.height + kSlack)
            continue;
        cut.push_back("\"" + window.title + "\" control " + std::to_string(control.id) + " (" + control.className +
                      ") \"" + control.text + "\" needs " + Size(control.need) + ", has " + Size(control.room));
    }
    return cut;
}
