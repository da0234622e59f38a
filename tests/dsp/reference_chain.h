// A plain, line-by-line model of the processing, written for clarity and not for speed:
// its own coefficient mapping, branches where the rules say "when", both curve terms
// added. The processor must give the same bits. It shares only the stability limits
// (a decision of ours, not a formula) with the code under test, and follows the same
// recovery rule: after a block, a chain state holding any NaN or infinity is cleared.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/tuning.h"
#include "model/parameters.h"

// Control calls turn raw values into coefficients, and process() applies them sample by sample to
// the filter state. Because results are compared as bits, the grouping and order of each
// floating-point expression matter: an algebraically equal rewrite can change the last bit.
class ReferenceChain {
public:
    // The index must lie in 0..kNumParams-1. The raw value is stored before the switch because
    // updateRouting() reads it back from live.
    void setParameter(int i, float value) {
        live[i] = value;
        const double v = value;
        switch (i) {
            case kMonomode: channelMode = trunc32(3.0 * v); break;
            case kEmp:
                // Amount and mode are kept separately and combined in updateEmphasis(), so the two
                // parameters may arrive in either order.
                empAmount = (v * v) * 3.0;
                updateEmphasis();
                break;
            case kEmpmode:
                empMode = trunc32(3.0 * v);
                updateEmphasis();
                break;
            case kHighpass:
                highpassCoef = limitHighpassCoef(1.0 - (600.0 * v + 95.0) / double(processSampleRate));
                break;
            case kOutvol: outputGain = value == 1.0f ? 0.5 : 1.0; break;
            case kDrivemod: o.driveMode = trunc32(v); break;
            case kFlip:
                // At 0 the negative half of the signal is dropped (mix 0, norm 1). At 1 it is
                // folded up to positive and the sum halved (mix -1, norm 0.5).
                s1.flipMix = -v;
                s1.flipNorm = 1.0 / (v + 1.0);
                break;
            case kBypass1:
            case kSolo1:
            case kBypass2:
            case kSolo2: updateRouting(); break;
            case kEmp1:
                emp1Amount = 20.0 * v;
                updateEmphasis1();
                break;
            case kEmpmode1:
                emp1Mode = trunc32(3.0 * v);
                updateEmphasis1();
                break;
            // The middle setting 0.5 mutes the stage, and settings below it invert its output: 0
            // gives -1 and 1 gives +1.
            case kGain1: gain1Factor = (v - 0.5) * 2.0; break;
            case kFreq1:
                freq1Norm = norm(v);
                tune(s1, freq1Norm);
                break;
            case kDyn1:
                // From 0 to 1 the curve goes from purely linear with slope 9 to slope 1 plus a
                // cubic term of 729.
                s1.dynCubic = ((729.0 * v) * v) * v;
                s1.dynLinear = 9.0 / (v * 8.0 + 1.0);
                break;
            case kEmp2:
                emp2Amount = 5.0 * v;
                updateEmphasis2();
                break;
            case kEmpmode2:
                emp2Mode = trunc32(3.0 * v);
                updateEmphasis2();
                break;
            case kGain2: gain2Factor = (v - 0.5) * 8.0; break;
            case kFreq2:
                freq2Norm = norm(v);
                tune(s2, freq2Norm);
                break;
            case kDyn2:
                s2.dynCubic = ((729.0 * v) * v) * v;
                s2.dynLinear = 9.0 / (v * 8.0 + 1.0);
                break;
            default: break;
        }
    }

    void setSampleRate(float fs) {
        // The negated comparison also rejects NaN. A rejected rate leaves everything as it was.
        if (!(fs > 0.0f) || !std::isfinite(fs)) return;
        processSampleRate = fs;
        tune(s1, freq1Norm);
        tune(s2, freq2Norm);
        const double k = 44100.0 / double(fs);
        // Same formula as tune() with f = 1, but this stage has no feedback and its input gain
        // gets a small floor.
        double c = (k + (1.0 / k - 1.0) * 0.1866) * 1.16;
        c = limitC(c, kOutputStageMaxC);
        o.pole = 1.0 - c;
        o.inputGain = (c * c) * (0.35013 * (c * c)) + 0.0001;
        // This coefficient depends on both the rate and Highpass, so it is rebuilt here from the
        // stored value, with the same formula as in setParameter().
        highpassCoef = limitHighpassCoef(1.0 - (double(live[kHighpass]) * 600.0 + 95.0) / double(fs));
    }

    // The count is left alone, so raising the mute again while it is active does not prolong it.
    void raiseProgramMute() { programMuteActive = true; }

    void process(const float* inL, const float* inR, float* outL, float* outR, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (programMuteActive) {
                const int n = programMuteCount + 1;
                if (n > 2048) {
                    // The gain is rebuilt from the live value because the mute has overwritten
                    // outputGain.
                    outputGain = live[kOutvol] == 1.0f ? 0.5 : 1.0;
                    programMuteActive = false;
                    programMuteCount = 0;
                } else {
                    // Written anew for every muted sample, so an Outvol write during the mute
                    // cannot let sound through.
                    outputGain = 0.0;
                    programMuteCount = n;
                }
            }
            const float l = inL[i], r = inR[i];
            sampleLeft = l;
            sampleRight = r;
            // This comes after the mute step so that counting goes on during bypass. The chain
            // state stays frozen meanwhile.
            if (live[kBypass] == 1.0f) {
                outL[i] = l;
                outR[i] = r;
                continue;
            }
            if (channelMode == 0)
                sampleLeft = (double(l) + double(r)) * 0.5;
            else if (channelMode == 1)
                sampleLeft = l;
            else
                sampleLeft = r;
            processSample();
            sampleRight = sampleLeft;
            // The test follows the cast because a finite double can still become infinite as a
            // float.
            const float out =
                std::isfinite(float(sampleLeft)) ? float(sampleLeft) : 0.0f;  // never NaN or inf to the host
            outL[i] = out;
            outR[i] = out;
        }
        // Checked once per block, so the rest of a spoilt block runs on the bad state and an empty
        // call clears nothing.
        if (frames > 0 && !stateFinite()) resetState();
    }

    float live[kNumParams] = {};

private:
    struct Ladder {
        double sectionOut[4] = {}, sectionIn[4] = {};
        double feedback = 0, inputGain = 0, pole = 0;
        double flipMix = 0, flipNorm = 0, emphasis = 0, dynCubic = 0, dynLinear = 0;
        double curveCubic = 2.0;
        std::int32_t driveMode = 0;
    };

    // Covers only values carried from one sample to the next. Coefficients are not checked, so a
    // bad setting lasts until it is rewritten.
    bool stateFinite() const {
        for (double v : {inputPrev, highpassPrev, stage1Out, stage2Out, shaperPrev, dcBlockPrev})
            if (!std::isfinite(v)) return false;
        for (const Ladder* l : {&s1, &s2, &o})
            for (int k = 0; k < 4; ++k)
                if (!std::isfinite(l->sectionOut[k]) || !std::isfinite(l->sectionIn[k])) return false;
        return true;
    }
    void resetState() {
        inputPrev = highpassPrev = stage1Out = stage2Out = shaperPrev = dcBlockPrev = 0.0;
        for (Ladder* l : {&s1, &s2, &o})
            for (int k = 0; k < 4; ++k) l->sectionOut[k] = l->sectionIn[k] = 0.0;
    }

    // Casting an out-of-range double to an integer is undefined, so the range is tested first. NaN
    // fails both comparisons and gives INT32_MIN.
    static std::int32_t trunc32(double v) {
        return (v > -2147483649.0 && v < 2147483648.0) ? std::int32_t(v) : INT32_MIN;
    }
    // Equals the larger of v * v and 0.005: 0.5 gives 0.25, while 0.05 gives 0.005 instead of
    // 0.0025.
    static double norm(double v) { return 0.005 + ((v * v - 0.005) + std::fabs(v * v - 0.005)) * 0.5; }

    void tune(Ladder& s, double f) {
        const double k = 44100.0 / double(processSampleRate);
        double c = (k + (1.0 / k - 1.0) * 0.1866 * f * f) * f * 1.16;
        c = limitC(c, kFeedbackStageMaxC);
        s.pole = 1.0 - c;
        // The float constant widened to double differs from the double 0.3, so the cast affects
        // the bits.
        s.feedback = (1.0 - 0.15 * c * c) * double(0.3f);
        // Each ladder section has a gain of 1.3 / c at DC. Over four sections that is 2.8561 /
        // c^4, which this factor brings back to about 1.
        s.inputGain = (c * c) * (0.35013 * (c * c));
    }
    void updateEmphasis() {
        if (empMode == 0)
            empCubic = 0.00001;
        else if (empMode == 1)
            empCubic = 0.00001 + empAmount;
        else
            empCubic = 0.00001 - empAmount;
    }
    void updateEmphasis1() { s1.emphasis = emp1Mode == 0 ? 0.0 : (emp1Mode == 1 ? emp1Amount : -emp1Amount); }
    void updateEmphasis2() { s2.emphasis = emp2Mode == 0 ? 0.0 : (emp2Mode == 1 ? emp2Amount : -emp2Amount); }
    // A solo set to exactly 1 runs its own stage and holds the other; with both at 1, both stages
    // run. Otherwise the bypass values decide, and any nonzero one holds its stage. Solo1 at 0.5
    // switches to the solo path without changing the holds.
    void updateRouting() {
        soloPath = (live[kSolo1] != 0.0f || live[kSolo2] == 1.0f) ? 1.0f : 0.0f;
        if (live[kSolo1] == 1.0f)
            holdStage1 = 0.0f;
        else if (live[kSolo2] == 1.0f)
            holdStage1 = 1.0f;
        else
            holdStage1 = live[kBypass1];
        if (live[kSolo2] == 1.0f)
            holdStage2 = 0.0f;
        else if (live[kSolo1] == 1.0f)
            holdStage2 = 1.0f;
        else
            holdStage2 = live[kBypass2];
    }

    // Four equal sections in series, each adding 0.3 of its previous input and pole times its
    // previous output. The old input must be used before it is overwritten.
    static double ladder(Ladder& s, double v) {
        double in = v;
        for (int k = 0; k < 4; ++k) {
            double y = (in + 0.3 * s.sectionIn[k]) + s.pole * s.sectionOut[k];
            s.sectionIn[k] = in;
            s.sectionOut[k] = y;
            in = y;
        }
        return in;
    }
    double stage1Update(double h) {
        double p = 0.0;
        if (h >= 0.0) p = h;
        double u = (p + (h - p) * s1.flipMix) * s1.flipNorm;
        // Feedback takes the fourth section's output from the previous sample, so this has to be
        // computed before ladder() runs.
        double v = (((0.0001 + u) + ((s1.emphasis * u) * u) * u) - s1.feedback * s1.sectionOut[3]) * s1.inputGain;
        double y = ladder(s1, v);
        return (((s1.dynCubic * y) * y + s1.dynLinear) * y) * gain1Factor;
    }
    double stage2Update(double s) {
        // Only the negative half of the input enters this stage, and only the positive half of the
        // filtered result leaves it.
        double n = 0.0;
        if (s <= 0.0) n = s;
        double v = (((n - 0.0001) + ((s2.emphasis * n) * n) * n) - s2.feedback * s2.sectionOut[3]) * s2.inputGain;
        double y = ladder(s2, v);
        double q = 0.0;
        if (y >= 0.0) q = y;
        return (q * ((s2.dynCubic * q) * q + s2.dynLinear)) * gain2Factor;
    }
    double outputUpdate(double v) {
        const double D = o.curveCubic;
        double y = ladder(o, v * o.inputGain);
        double u = y;
        if (o.driveMode != 0) {
            double a = 0.0, b = 0.0;
            if (y >= 0.0) a = ((y * y) + y) + (y * D) * (y * y);
            if (y <= 0.0) b = -(((y * y) + y) - (y * D) * (y * y));
            u = a + b;
        }
        double e = 0.0, f = 0.0;
        // Without drive, y = 1 gives 1 - 1/5 = 0.8 and y = -1 gives 1/3 - 1 = -0.667. At zero both
        // terms are 0, so adding them is harmless. A NaN fails both tests and yields 0, but
        // remains in the ladder state, where stateFinite() finds it.
        if (y >= 0.0) e = 1.0 - 1.0 / ((((u * u) + 1.0) + u) + (D * (u * u)) * u);
        if (y <= 0.0) f = 1.0 / ((2.0 - (((u * u) + 1.0) + u)) - (D * (u * u)) * u) - 1.0;
        return e + f;
    }
    void processSample() {
        const double x = sampleLeft;
        // The small offset keeps the recursive state from decaying into subnormals during silence.
        const double h = ((0.0001 + x) - inputPrev) + highpassCoef * highpassPrev;
        inputPrev = x;
        highpassPrev = h;
        // Stage 1 goes first because stage 2 takes its output from the same sample. A held stage
        // keeps contributing its last value, not zero.
        if (holdStage1 == 0.0f) stage1Out = stage1Update(h);
        if (holdStage2 == 0.0f) stage2Out = stage2Update(stage1Out + h);
        double v;
        if (soloPath != 0.0f)
            v = stage2Out + stage1Out;
        else
            v = (stage2Out + stage1Out) + (h * (h * h)) * empCubic;
        const double w = outputUpdate(v);
        const double z = highpassCoef * dcBlockPrev + ((w - 1e-10) - shaperPrev);
        shaperPrev = w;
        dcBlockPrev = z;
        // The solo path leaves out the dry signal here, as it left out the cubic term above.
        if (soloPath != 0.0f)
            sampleLeft = z * outputGain;
        else
            sampleLeft = (x * double(live[kDry]) + z) * outputGain;
    }

    bool programMuteActive = false;
    int programMuteCount = 0;
    // Stays zero, and the output silent, until Outvol is written or a mute ends.
    double outputGain = 0.0;
    std::int32_t channelMode = 0;
    // This default lets Highpass and the stage frequencies be tuned before a rate is set.
    float processSampleRate = 44100.0f;
    double highpassCoef = 0.0;
    double inputPrev = 0, highpassPrev = 0, stage1Out = 0, stage2Out = 0, shaperPrev = 0, dcBlockPrev = 0;
    float soloPath = 0, holdStage1 = 0, holdStage2 = 0;
    double empCubic = 0.0;
    double sampleLeft = 0, sampleRight = 0;
    double empAmount = 0, emp1Amount = 0, emp2Amount = 0;
    std::int32_t empMode = 0, emp1Mode = 0, emp2Mode = 0;
    double gain1Factor = 0, gain2Factor = 0, freq1Norm = 0, freq2Norm = 0;
    Ladder s1, s2, o;
};
