// MenuPlay: the game-mode screen (screen Play): arcade, campaign, blitz, practice (and
// competitive in the tournament edition), each with its help button. Arcade and campaign offer
// to continue a saved game.
#pragma once

#include "engine/core/Routine.h"
#include "ui/Menus.h"

class MenuPlay : public Menu {
 public:
  static void Show();
  static void Hide();
  void Init() override;
  void LanguageChanged() override { Init(); }

  void PlayArcadeClicked();
  void PlayCampaignClicked();
  void PlayCompetitiveClicked();
  void PlayBlitzClicked();
  void PlayTrainingClicked();
  void HelpArcadeClicked();
  void HelpCampaignClicked();
  void HelpCompetitiveClicked();
  void HelpBlitzClicked();
  void HelpTrainingClicked();

  // What the arcade and campaign buttons do (also after a corrupt save was deleted).
  static void PlayArcade();
  static void PlayCampaign();
  // Loads and resumes the saved game of the current mode; a save that cannot be read leads to
  // the question whether to delete it.
  static void ContinueGame();
  // The corrupt-save question.
  static engine::Routine iAskDeleteCorruptSave();

  // War bonds a blitz game costs.
  static constexpr int c_BlitzCost = 10;

  static void RegisterType();
};
