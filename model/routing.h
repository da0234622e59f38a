// Which stages run and whether the dry signal is left out, from the solo and band bypass
// switches. The processing routes by it and the editor's shade and wash overlays show it.
#pragma once

struct SoloRouting {
    float soloPath;    // 1.0 when a solo decides (no dry signal), else 0.0
    float holdStage1;  // a stage runs only while its hold is exactly 0.0
    float holdStage2;
};

// Solo1 counts when not 0.0, Solo2 only at exactly 1.0; a band bypass holds its stage at
// any value but 0.0 unless a solo decides.
constexpr SoloRouting routeSolos(float solo1, float solo2, float bypass1, float bypass2) {
    return {solo1 != 0.0f || solo2 == 1.0f ? 1.0f : 0.0f,  //
            solo1 == 1.0f   ? 0.0f
            : solo2 == 1.0f ? 1.0f
                            : bypass1,
            solo2 == 1.0f   ? 0.0f
            : solo1 == 1.0f ? 1.0f
                            : bypass2};
}
