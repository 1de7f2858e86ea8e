#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// The coin store screen's buttons. No coin pack is on sale, so every buy
// button is bound and answers with nothing.
class Store final : public Component {
public:
    void Buy1();
    void Buy2();
    void Buy3();
    void Buy4();
    void Buy5();
    void Buy6();

    std::string TypeName() const override { return "Store"; }
};

}  // namespace sky
