#pragma once
// The animation layer: animators driven by named triggers and a playback
// speed, their controllers and keyframe clips.
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
