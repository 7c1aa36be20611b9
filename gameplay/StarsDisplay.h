#pragma once
// Shows stars: the ones a win just earned (the win panel), the best of the
// level on show (the home screen's level panel), or the total over every
// level (a label on the home screen). Refreshed whenever it is shown.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class StarsDisplay : public core::Component {
public:
    // ---- designer-set ----
    std::string show = "Earned";  // "Earned", "Level" or "Total"
    // The filled stars, first to third: as many are shown as there are stars.
    std::vector<core::Ref<core::GameObject>> stars;
    core::Ref<ui::Text> total;  // "Total": shows the number

    void Refresh();

    static void Reflect(core::ClassBuilder<StarsDisplay>& c);

    void OnEnable() override;
    void Start() override;
};
