#pragma once
// Work on the connection as those who ask for it see it: the job they hand
// over and how its run ended. Who runs it, and on which thread, is the
// runner's business (CatalogWorker).

#include "UserInteraction.h"

#include <functional>

enum class WorkOutcome { Done, Failed, Cancelled, Busy };

// The job: true when it succeeded. It throws its failures (the runner shows
// them) and asks its questions through ask.
using WorkJob = std::function<bool(const YesNoQuestion& ask)>;
