#pragma once

// The field object: a piece of text whose value is computed.
