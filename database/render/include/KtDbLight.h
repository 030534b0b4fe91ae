// The light entity.
#pragma once
