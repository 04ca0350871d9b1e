;;; nb_arx_select_edge: the two end points of a picked straight edge.
;;; Run from the repository root: ./nb host examples/select_edge.lsp

(defun show (label value)
  (princ (strcat "\n" label ": "))
  (prin1 value)
  (princ))

(command "_.BOX" '(0 0 0) '(100 50 3))
(setq plate (entlast))
;; A hole through the plate: its rim is a circle, no straight edge.
(command "_.CYLINDER" '(50 25 -1) 10 5)
(command "_.SUBTRACT" plate "" (entlast) "")

(queue-answers "50,0,3")
(show "front top edge" (nb_arx_select_edge))

(queue-answers "60,25,3")
(show "the hole's rim" (nb_arx_select_edge))

(queue-answers "20,10,3")
(show "inside the top face" (nb_arx_select_edge))

(queue-answers "<Esc>")
(show "cancelled" (nb_arx_select_edge))
(princ "\n")
(princ)
