/*
 * Fills the tangent and sine tables in 16.16 fixed point; both hold zeros until ComputeTrigTables
 * has run.
 */
#include "platform/trig.h"

#include <cmath>

int32_t trigTangent[fineAngles / 4];
int32_t trigSine[450];

void ComputeTrigTables() {
    const double radiansToFine = static_cast<double>(572.9578247070313f);
    for (int i = 0; i < 450; ++i) {
        double t = std::tan((i + 0.5) / radiansToFine);
        trigTangent[i] = static_cast<int32_t>(t * 65536.0);
        // The tangent of the complementary angle is the reciprocal, so one call to tan serves both
        // ends.
        trigTangent[899 - i] = static_cast<int32_t>(65536.0 / t);
    }
    float x = 0.0f;
    for (int d = 0; d < 90; ++d) {
        int32_t s = static_cast<int32_t>(sinf(x) * 65536.0f);
        trigSine[d] = s;
        trigSine[180 - d] = s;
        trigSine[360 + d] = s;
        trigSine[180 + d] = -s;
        trigSine[360 - d] = -s;
        x += 0.017453292f;
    }
    // The loop ends at 89 and never writes these two peaks.
    trigSine[90] = 65536;
    trigSine[270] = -65536;
}
