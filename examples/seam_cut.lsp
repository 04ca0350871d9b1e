; nb_arx_wj: a bent plate cut open along a line across its bend. Run from
; the repository root (./nb host examples/seam_cut.lsp): the install folder
; is given relative to it; the SAT file nb_sat.sat is written into it.
(setq nbkat "examples/install/")

; An L-bracket: a quarter tube about the z axis (radius 2 inside, 3
; outside) between two plates 1 thick, all 20 high.
(command "_.CYLINDER" '(0 0 0) 3 20)
(setq bracket (entlast))
(command "_.CYLINDER" '(0 0 -1) 2 22)
(command "_.SUBTRACT" bracket "" (entlast) "")
(command "_.BOX" '(0 0 -1) '(10 10 21))
(command "_.INTERSECT" bracket (entlast) "")
(command "_.BOX" '(2 -30 0) '(3 0 20))
(setq plate (entlast))
(command "_.BOX" '(-30 2 0) '(0 3 20))
(command "_.UNION" bracket plate (entlast) "")

; A pick on the outside of the bend, half way round it, then a point just
; below its top edge: the seam runs down the bend from there.
(queue-answers "2.1213203435596424,2.1213203435596424,10"
               "2.1213203435596424,2.1213203435596424,19.9")
(setq result (nb_arx_wj))

; (copy ((face group) ...) index start end)
(setq groups (cadr result))
(princ (strcat "\n" (itoa (length groups)) " face groups of the cut copy:"))
(foreach group groups (princ (strcat " " (car group))))
(princ (strcat "\nthe seam lies on face group " (itoa (caddr result)) ", from "))
(prin1 (nth 3 result))
(princ " to ")
(prin1 (nth 4 result))
(princ)
