; nb_arx_explode: a solid broken into one entity per face and per edge,
; each face described. Run from the repository root
; (./nb host examples/explode.lsp): the install folder is given relative to
; it; curved faces write the SAT file nb_sat.sat into it.
(setq nbkat "examples/install/")

(command "_.BOX" '(0 0 0) '(100 50 3))
(setq plate (entlast))
(command "_.CYLINDER" '(50 25 -1) 10 5)
(command "_.SUBTRACT" plate "" (entlast) "")

; Named: (solid ((description (edge ...) face) ...)).
(setq result (nb_arx_explode plate))
(foreach group (cadr result)
  (princ (strcat "\n" (car group) ", " (itoa (length (nth 2 group))) " edges: "))
  (prin1 (cadr group)))

; Picked: the point lies on the plate's top face.
(queue-answers "10,10,3")
(princ (strcat "\n" (itoa (length (cadr (nb_arx_explode)))) " faces picked"))
(princ)
