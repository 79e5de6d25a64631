#include "weapons/magazine/mguntrigger.h"

namespace gr {

void mguntrigger::describe(ClassBuilder<mguntrigger>& c) {
    c.field("MetakSarzer", &mguntrigger::MetakSarzer)
        .field("objToMove", &mguntrigger::objToMove)
        .field("fireRate", &mguntrigger::fireRate)
        .field("lockFree", &mguntrigger::lockFree)
        .field("GunShot", &mguntrigger::GunShot)
        .field("GunShotMetal", &mguntrigger::GunShotMetal)
        .field("Velo", &mguntrigger::Velo)
        .field("Carvel", &mguntrigger::Carvel)
        .field("Tessa", &mguntrigger::Tessa)
        .field("Brum", &mguntrigger::Brum)
        .field("Transp", &mguntrigger::Transp)
        .field("Pistol", &mguntrigger::Pistol)
        .field("BoltBack", &mguntrigger::BoltBack)
        .field("Oroz", &mguntrigger::Oroz)
        .field("panelAnim", &mguntrigger::panelAnim);
}

void mguntrigger::on_enable() {}
void mguntrigger::start() {}

}  // namespace gr
