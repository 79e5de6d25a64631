#pragma once
// Where the rain holder sits around each break-open pistol.
#include "weapons/breakopen/bo_util.h"

namespace gr {

namespace derr {
// The pocket pistol: closed, and open (also while a shot goes off).
inline const bo::PosePair kClosed{{{0, 24.88f, 0}, {-0.71f, -0.44f, -21.66f}},
                                  {{0, 9.6f, 0}, {1.43f, -0.25f, -7.2f}}};
inline const bo::PosePair kOpen{{{12.6f, 6.9f, 336}, {-4.41f, 5.15f, -17.81f}},
                                {{0, 0, 315.9f}, {-1.34f, 6.45f, -8.4f}}};
}  // namespace derr

namespace flare {
// The flare pistol: closed, open and firing.
inline const bo::PosePair kClosed{{{0, 24.88f, 0}, {2.1f, 1.6f, -15.6f}},
                                  {{0, 348, 0}, {-3.14f, 0.78f, -6.67f}}};
inline const bo::PosePair kOpen{{{23, 20, 1.85f}, {1.15f, -2.97f, -15.6f}},
                                {{0, 0, 315.9f}, {1.22f, 4.98f, -8.4f}}};
inline const bo::PosePair kFiring{{{340, 24.88f, -4.54f}, {-1.36f, 1.55f, -15.6f}},
                                  {{5.6f, 347.59f, 52.6f}, {-0.93f, -6.73f, -6.67f}}};
}  // namespace flare

}  // namespace gr
