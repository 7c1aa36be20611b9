#pragma once
// Keeps the scope's lens whole on any portrait screen. The lens is sized for
// the narrow view's height; a screen taller than 16:9 is narrower across than
// that, so there the lens shrinks until its circle fits the width again.
#include "platform/core/Core.h"

class ScopeLensFit : public core::Component {
public:
    float lensTangent = 0.0933f;   // the clear circle's radius over its distance from the view
    float narrowFieldOfView = 20;  // degrees, vertical: the view inside the scope
    float widthShare = 0.95f;      // of the half width the clear circle may take at most

    static void Reflect(core::ClassBuilder<ScopeLensFit>& c) {
        c.Field("lensTangent", &ScopeLensFit::lensTangent)
            .Field("narrowFieldOfView", &ScopeLensFit::narrowFieldOfView)
            .Field("widthShare", &ScopeLensFit::widthShare);
    }

    void Start() override { Fit(); }
    void Update() override;

    // The lens's scale across for a screen of that size: 1 where it fits.
    float ScaleFor(int width, int height) const;

private:
    void Fit();
    int fittedWidth_ = 0, fittedHeight_ = 0;
};
