#pragma once
// User-interface motion and feedback: the one header other subsystems
// include. Slide-in movers, fades, pops and highlights, tap feedback,
// attention cues, the safe-area fit and the decorative effects. Access
// points:
//   Edge::edges                 the edges that are shown (read by DestroyOnLine)
//   TapOnClick::isBusy          a button's tap pulse is running
//   Attansion::Create()         starts a shake
//   ImageFadeOn::FadeOut(), HighLight::Stop(), MoveBase::Play(bool)
#include "ui/Attansion.h"
#include "ui/DirectionAttansion.h"
#include "ui/Edge.h"
#include "ui/FirstShotHint.h"
#include "ui/FromBottom.h"
#include "ui/FromLeft.h"
#include "ui/FromRight.h"
#include "ui/FromTop.h"
#include "ui/HighLight.h"
#include "ui/ImageFadeOn.h"
#include "ui/ImageFadePop.h"
#include "ui/LastArrowPulse.h"
#include "ui/Move.h"
#include "ui/MoveBase.h"
#include "ui/ParticalRain.h"
#include "ui/PopUpEffect.h"
#include "ui/SafeArea.h"
#include "ui/TapOnClick.h"
