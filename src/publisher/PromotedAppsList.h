#pragma once
// The "More games" list: one row for each promoted app of the candidate list (BrevantAds::arlist), with its
// icon from the icon cache and its identifier; tapping a row opens the app's store page. Rebuilt each time
// the list's object is shown, so it follows the documents applied since.

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

class PromotedAppsList : public engine::Component {
public:
    static constexpr int kMaxRows = 6;
    static constexpr float kRowHeight = 72;

    std::vector<std::string> shown;  // product identifiers of the rows, top first

    void onEnable() override;
    // Opens the store page of row i.
    void open(int row);

    void visitFields(engine::FieldVisitor& v) override;

private:
    void clearRows();
    std::vector<engine::Ref<engine::GameObject>> rows_;
};
