; nb_ras: the description of a region or a body.
; Run from the repository root (./nb host examples/ras.lsp): the install
; folder is given relative to it. The body's description writes the SAT
; file nb_sat.sat into that folder.
(setq nbkat "examples/install/")

; A plate with a hole, exploded into its faces to have a region and a body.
(command "_.BOX" '(0 0 0) '(100 50 3))
(setq plate (entlast))
(command "_.CYLINDER" '(50 25 -1) 10 5)
(command "_.SUBTRACT" plate "" (entlast) "")
(setq groups (cadr (nb_arx_explode plate)))

; The face entity is the last element of each group.
(foreach group groups
  (setq face (last group))
  (princ "\n")
  (prin1 (nb_ras face)))
(princ "\n")
(prin1 (nb_ras plate))   ; a solid: nil
(princ)
