// Tests of KtDbAngularRadialCorpus.
