// MenuCompetitiveResults: the results of a competitive or blitz match. So far only what the
// game flows call is declared; the screens fill the class in.
#pragma once

class MenuCompetitiveResults {
 public:
  static void Show();
};
