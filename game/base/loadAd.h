// The base of every scene class: the scene kit plus the sound helper (and the interstitial ad break).
#pragma once

#include "base/Animations.h"
#include "base/Music.h"

class loadAd : public Animations, public Music {
public:
    ~loadAd() override = default;
};
