// ResultsTypes: registers the results screens, their count-up numbers and their pictures (rank
// insignia, kill markers) for data files; called from RegisterUiGameTypes.
#pragma once

void RegisterResultsTypes();
