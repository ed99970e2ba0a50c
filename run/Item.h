#pragma once
// A collectible drifting left with the street: a disc, a gold disc, a health item or the headphones.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Item : public tr::Behaviour {
 public:
  // Kinds of item; `type` keeps the number, which traces, --set and scripts use.
  enum Kind : int { kDisc = 0, kHealth = 1, kGoldDisc = 2, kHeadphones = 3 };

  int type = kDisc;
  tr::TemplateRef prefabEffect;      // scene
  tr::TemplateRef prefabEffectGold;  // scene
  tr::TemplateRef prefabEffectHp;    // scene
  tr::TemplateRef prefabSparkle;     // scene: carries an Effect
  tr::Ref<tr::SpriteRenderer> sr;
  tr::Ref<tr::SpriteAnimator> animator;
  float ydir = 0.5f;            // height the headphones float towards
  tr::SoundClip sndCd;          // scene
  tr::SoundClip sndCdGold;      // scene
  tr::SoundClip sndHp;          // scene
  tr::SoundClip sndHeadphones;  // scene

  void OnStart() override;
  void OnFrame() override;

  // Chooses the kind; health and headphones at most once a level each.
  void Randomize();
  // Applies the item's effect, removes it and returns its kind.
  Kind Collected();

  TR_REFLECT(Item,
             TR_FIELDS(type, prefabEffect, prefabEffectGold, prefabEffectHp, prefabSparkle, sr, animator, ydir, sndCd, sndCdGold,
                       sndHp, sndHeadphones),
             TR_OPS(Randomize, Collected));
};
