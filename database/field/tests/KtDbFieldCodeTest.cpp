// KtDbFieldCodeTest
