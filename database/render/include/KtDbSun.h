// The sun of a viewport or view.
#pragma once
