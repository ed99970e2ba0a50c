// The mail game's bin labels read over whatever the stage shows behind their plates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/App.h"
#include "game/Master.h"
#include "platform/Ui.h"

namespace {

// Undoes the sRGB curve on a channel from 0 to 1, because the weights in Luminance hold for linear
// light only.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(tr::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
// The lighter colour goes on top, so the order of the arguments does not matter: equal colours
// give 1, black and white 1.05 / 0.05 = 21.
float Contrast(tr::Color a, tr::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(MailLabels, EachBinsLabelStandsOutFromItsPlateEvenOverWhite) {
  tr::World w;
  app::Prepare(w, ::testing::TempDir() + "mail-labels-" + std::to_string(::getpid()));
  w.LoadScene("Scene_title");
  // With one number in the rotation, the minigame scene can draw only the mail game.
  Master::instance->run.allMinigames = {4};
  w.LoadScene("Scene_minigame");
  for (int i = 0; i < 5; ++i) w.Frame(16666667);
  for (const char* name : {"LabelFans", "LabelBills"}) {
    SCOPED_TRACE(name);
    const tr::SceneObject* label = w.Find(name);
    const tr::SceneObject* plate = w.Find(std::string(name) + "Plate");
    ASSERT_TRUE(label && plate);
    const tr::Color ink = label->GetComponent<tr::UiText>()->color;
    const tr::Color p = plate->GetComponent<tr::UiImage>()->color;
    // At alpha 0 the blend below would be plain white, and the label would be measured without its
    // plate.
    ASSERT_GT(p.a, 0.0f);
    // The plate as drawn over the brightest stage.
    const auto over = [&](float c) { return c * p.a + (1 - p.a); };
    EXPECT_GE(Contrast(ink, {over(p.r), over(p.g), over(p.b), 1}), 4.5f);
  }
}

}  // namespace
