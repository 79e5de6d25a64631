#pragma once
#include <string>

#include "platform/core/app.h"

namespace gr {

// Sits on a text object and shows the localised text of its key each time it is enabled.
class tx_LOC : public Behaviour {
  public:
    GR_COMPONENT(tx_LOC)
    static void describe(ClassBuilder<tx_LOC>& c) { GR_FIELDS(c, STRING); }

    std::string STRING;  // the key

    void on_enable() override;
};

}  // namespace gr
